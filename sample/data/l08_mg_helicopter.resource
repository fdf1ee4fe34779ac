<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l08_mg_helicopter" type="scene_resource">
		<geometry name="sky" model="mg_heli_sky" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		<object name="back0">
			<geometry name="mountains" model="mg_heli_far" local="1 0 0 0 1 0 0 0 1 0 150 0"/>
		</object>
		<object name="back1">
			<geometry name="hills" model="mg_heli_hills" local="1 0 0 0 1 0 0 0 1 0 140 0"/>
		</object>
		<object name="back2">
			<geometry name="ground" model="mg_heli_ground" local="1 0 0 0 1 0 0 0 1 0 112 0"/>
			<geometry name="end" model="mg_heli_home" local="1 0 0 0 1 0 0 0 1 150 380 2"/>
			<object name="start" local="1 0 0 0 1 0 0 0 1 260 420 0"/>
			<geometry name="col1" model="mg_heli_rock" local="1 0 0 0 1 0 0 0 1 600 112 0"/>
			<geometry name="col2" model="mg_heli_spike" local="1 0 0 0 1 0 0 0 1 880 500 0"/>
			<geometry name="col3" model="mg_heli_rock" local="1 0 0 0 1 0 0 0 1 1150 112 0"/>
			<geometry name="col4" model="mg_heli_spike" local="1 0 0 0 1 0 0 0 1 1330 500 0"/>
			<geometry name="finish" model="mg_heli_pad" local="1 0 0 0 1 0 0 0 1 1640 390 2"/>
			<object name="target" local="1 0 0 0 1 0 0 0 1 1860 420 0"/>
			<geometry name="scotch" model="mg_heli_crate" local="1 0 0 0 1 0 0 0 1 1860 400 -2"/>
		</object>
		<object name="back3">
			<geometry name="grass" model="mg_heli_grass" local="1 0 0 0 1 0 0 0 1 0 112 0"/>
		</object>
		<geometry name="helicopter_shake" model="mg_heli_box" motion="mg_heli_shake">
			<add_motion name="shake" first="0" last="1" length="1"/>
			<geometry name="helicopter" model="mg_heli_body" motion="mg_heli_rotate">
				<add_motion name="rotate" first="0" last="1" length="0.5"/>
				<geometry name="helicopter_col" model="mg_heli_probe"/>
				<object name="cylinder" local="1 0 0 0 1 0 0 0 1 0 -30 -1">
					<geometry name="scotch_taken" model="mg_heli_crate" visible="false"/>
				</object>
			</geometry>
		</geometry>
		<geometry name="border" model="mg_wide_frame" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 864 640 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 752 80 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 752 118 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 152 84 -1"/>
		</geometry>
	</resource>
</resources>
