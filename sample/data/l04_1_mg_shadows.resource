<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l04_1_mg_shadows" type="scene_resource">
		<geometry name="background" model="mg_shadows_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<geometry name="shadow_1" model="mg_shadows_stage_1" motion="fade" local="1 0 0 0 1 0 0 0 1 312 320 10">
			<add_motion name="show1" first="0" last="1" length="0.5"/>
			<add_motion name="show2" first="2" last="3" length="0.5"/>
			<add_motion name="show3" first="3" last="3" length="0"/>
			<add_motion name="show4" first="3" last="3" length="0"/>
			<add_motion name="show5" first="3" last="3" length="0"/>
		</geometry>
		<geometry name="shadow_2" model="mg_shadows_stage_2" motion="fade" local="1 0 0 0 1 0 0 0 1 312 320 10">
			<add_motion name="show1" first="3" last="3" length="0"/>
			<add_motion name="show2" first="0" last="1" length="0.5"/>
			<add_motion name="show3" first="2" last="3" length="0.5"/>
			<add_motion name="show4" first="3" last="3" length="0"/>
			<add_motion name="show5" first="3" last="3" length="0"/>
		</geometry>
		<geometry name="shadow_3" model="mg_shadows_stage_3" motion="fade" local="1 0 0 0 1 0 0 0 1 312 320 10">
			<add_motion name="show1" first="3" last="3" length="0"/>
			<add_motion name="show2" first="3" last="3" length="0"/>
			<add_motion name="show3" first="0" last="1" length="0.5"/>
			<add_motion name="show4" first="2" last="3" length="0.5"/>
			<add_motion name="show5" first="3" last="3" length="0"/>
		</geometry>
		<geometry name="shadow_4" model="mg_shadows_stage_4" motion="fade" local="1 0 0 0 1 0 0 0 1 312 320 10">
			<add_motion name="show1" first="3" last="3" length="0"/>
			<add_motion name="show2" first="3" last="3" length="0"/>
			<add_motion name="show3" first="3" last="3" length="0"/>
			<add_motion name="show4" first="0" last="1" length="0.5"/>
			<add_motion name="show5" first="2" last="3" length="0.5"/>
		</geometry>
		<geometry name="shadow_5" model="mg_shadows_stage_5" motion="fade" local="1 0 0 0 1 0 0 0 1 312 320 10">
			<add_motion name="show1" first="3" last="3" length="0"/>
			<add_motion name="show2" first="3" last="3" length="0"/>
			<add_motion name="show3" first="3" last="3" length="0"/>
			<add_motion name="show4" first="3" last="3" length="0"/>
			<add_motion name="show5" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="button_2" model="mg_shadows_button_2" local="1 0 0 0 1 0 0 0 1 200 148 5"/>
		<geometry name="button_4" model="mg_shadows_button_4" local="1 0 0 0 1 0 0 0 1 330 148 5"/>
		<geometry name="button_1" model="mg_shadows_button_1" local="1 0 0 0 1 0 0 0 1 460 148 5"/>
		<geometry name="button_3" model="mg_shadows_button_3" local="1 0 0 0 1 0 0 0 1 590 148 5"/>
		<geometry name="win" model="mg_shadows_win" local="1 0 0 0 1 0 0 0 1 740 148 5"/>
		<geometry name="win_pressed" model="mg_shadows_win_pressed" visible="false" local="1 0 0 0 1 0 0 0 1 740 148 5"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
</resources>
