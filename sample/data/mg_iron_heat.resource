<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l01_mg_iron_heat" type="scene_resource">
		<geometry name="background" model="mg_iron_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<render_target name="iron_back" fill_color="00000000" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		<object name="inventory">
			<geometry name="charcoal" model="mg_iron_charcoal" local="1 0 0 0 1 0 0 0 1 170 420 -8"/>
			<geometry name="paper" model="mg_iron_paper_item" local="1 0 0 0 1 0 0 0 1 170 310 -8"/>
			<geometry name="match" model="mg_iron_match" local="1 0 0 0 1 0 0 0 1 170 200 -8"/>
		</object>
		<button name="left" model="mg_arrow_left" local="1 0 0 0 1 0 0 0 1 300 130 -8"/>
		<button name="right" model="mg_arrow_right" local="1 0 0 0 1 0 0 0 1 760 130 -8"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
	<!-- The iron: the hook latches the door, the door hides the fire chamber, the lid covers the charcoal box. -->
	<resource name="l01_mg_iron_heat_game" type="scene_resource">
		<camera name="camera" ortho="true" local="1 0 0 0 1 0 0 0 1 0 0 -1800"/>
		<object name="iron" local="1 0 0 0 1 0 0 0 1 300 180 10">
			<geometry name="body_1" model="mg_iron_body_1" motion="fade" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 5">
				<add_motion name="rotate_1" first="0" last="1" length="0.6"/>
				<add_motion name="rotate_2" first="2" last="3" length="0.6"/>
			</geometry>
			<geometry name="body_2" model="mg_iron_body_2" motion="fade" local="1 0 0 0 1 0 0 0 1 0 0 5">
				<add_motion name="rotate_2" first="0" last="1" length="0.6"/>
				<add_motion name="rotate_1" first="2" last="3" length="0.6"/>
			</geometry>
			<geometry name="hot" model="mg_iron_hot" motion="fade" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 4">
				<add_motion name="appear" first="3" last="3" length="0.05"/>
				<add_motion name="win" first="0" last="1" length="1"/>
			</geometry>
			<geometry name="door" model="mg_iron_door" motion="door_slide" local="1 0 0 0 1 0 0 0 1 40 40 0">
				<add_motion name="start" first="0" last="0" length="0.05"/>
				<add_motion name="door_open" first="0" last="1" length="0.5"/>
				<add_motion name="door_close" first="1" last="2" length="0.5"/>
				<geometry name="glow" model="mg_iron_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
				<geometry name="hook" model="mg_iron_hook" motion="swing" local="1 0 0 0 1 0 0 0 1 100 44 -1">
					<add_motion name="start" first="0" last="0" length="0.05"/>
					<add_motion name="hook_open" first="0" last="1" length="0.4"/>
					<add_motion name="hook_close" first="1" last="2" length="0.4"/>
					<geometry name="hook_helper" model="mg_iron_zone" local="5 0 0 0 3 0 0 0 1 -10 -16 -1"/>
					<geometry name="glow" model="mg_iron_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
				</geometry>
			</geometry>
			<geometry name="topka_helper" model="mg_iron_zone" local="7.5 0 0 0 6.25 0 0 0 1 40 40 2"/>
			<geometry name="paper_in" model="mg_iron_paper" motion="fade" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 50 60 3">
				<add_motion name="appear" first="3" last="3" length="0.05"/>
				<add_motion name="paper" first="0" last="1" length="0.5"/>
			</geometry>
			<geometry name="flame" model="mg_iron_flame" motion="fade" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 45 45 2.5">
				<add_motion name="appear" first="3" last="3" length="0.05"/>
				<add_motion name="fire" first="0" last="1" length="0.8"/>
			</geometry>
			<geometry name="cap" model="mg_iron_cap" motion="lift" local="1 0 0 0 1 0 0 0 1 120 240 0">
				<add_motion name="start" first="0" last="0" length="0.05"/>
				<add_motion name="cap_open" first="0" last="1" length="0.5"/>
				<add_motion name="cap_close" first="1" last="2" length="0.5"/>
				<geometry name="glow" model="mg_iron_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
			</geometry>
			<geometry name="helper" model="mg_iron_zone" local="12.5 0 0 0 3.125 0 0 0 1 120 240 2"/>
			<geometry name="coal" model="mg_iron_coal" motion="fade" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 130 245 3">
				<add_motion name="appear" first="3" last="3" length="0.05"/>
				<add_motion name="charcoal" first="0" last="1" length="0.6"/>
			</geometry>
		</object>
	</resource>
</resources>
