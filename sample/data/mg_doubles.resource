<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l09_2_mg_doubles" type="scene_resource">
		<object name="parent_main">
			<geometry name="background" model="mg_doubles_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
			<button name="left" model="mg_arrow_left" local="1 0 0 0 1 0 0 0 1 160 130 -8"/>
			<button name="right" model="mg_arrow_right" local="1 0 0 0 1 0 0 0 1 808 130 -8"/>
		</object>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
				<text name="tavo_number" color="0.6 0.8 1 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 60 540 -1"/>
			<text name="twin_number" color="1 0.6 0.5 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 696 540 -1"/>
		</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
			<text name="tavo_number" color="0.6 0.8 1 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 60 540 -1"/>
			<text name="twin_number" color="1 0.6 0.5 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 696 540 -1"/>
		</geometry>
	</resource>
	<!-- Each view fades in on its own clip and out on the next view's; the circles lie on the pictures' differences. -->
	<resource name="l09_2_mg_doubles_game" type="scene_resource">
		<camera name="camera" ortho="true" local="1 0 0 0 1 0 0 0 1 0 0 -1800"/>
		<object name="parent_main">
			<object name="figures">
				<geometry name="view_1" model="mg_doubles_view_1" motion="fade" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 212 200 10">
					<add_motion name="turn_1" first="0" last="1" length="0.6"/>
					<add_motion name="turn_2" first="2" last="3" length="0.6"/>
				</geometry>
				<geometry name="view_2" model="mg_doubles_view_2" motion="fade" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 212 200 10">
					<add_motion name="turn_2" first="0" last="1" length="0.6"/>
					<add_motion name="turn_3" first="2" last="3" length="0.6"/>
				</geometry>
				<geometry name="view_3" model="mg_doubles_view_3" motion="fade" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 212 200 10">
					<add_motion name="turn_3" first="0" last="1" length="0.6"/>
					<add_motion name="turn_4" first="2" last="3" length="0.6"/>
				</geometry>
				<geometry name="view_4" model="mg_doubles_view_4" motion="fade" local="1 0 0 0 1 0 0 0 1 212 200 10">
					<add_motion name="turn_4" first="0" last="1" length="0.6"/>
					<add_motion name="turn_1" first="2" last="3" length="0.6"/>
				</geometry>
			</object>
			<object name="dummy">
				<geometry name="stroke_hole" model="mg_doubles_stroke" hero="double" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 678 290 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_foto" model="mg_doubles_stroke" hero="tavo" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 343 432 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_hair" model="mg_doubles_stroke" hero="double" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 662 555 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_tatoo" model="mg_doubles_stroke" hero="double" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 721 415 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_cat" model="mg_doubles_stroke" hero="tavo" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 444 238 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_beard" model="mg_doubles_stroke" hero="double" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 662 478 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_glasses" model="mg_doubles_stroke" hero="tavo" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 362 510 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_boot_1" model="mg_doubles_stroke" hero="double" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 645 234 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_foot_1" model="mg_doubles_stroke" hero="tavo" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 380 234 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_bucle" model="mg_doubles_stroke" hero="double" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 662 346 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
				<geometry name="stroke_eagle" model="mg_doubles_stroke" hero="tavo" motion="stroke" color="0.02 1 1 1" local="1 0 0 0 1 0 0 0 1 362 413 -5">
					<add_motion name="stroke" first="0" last="1" length="0.5"/>
				</geometry>
			</object>
		</object>
	</resource>
</resources>
